#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The brand follows the name the program was started under.
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    QApplication::setApplicationName(name == QLatin1String("Kestrano Digital IWB")
                                         ? QStringLiteral("Kestrano Digital IWB")
                                         : QStringLiteral("Tremando IWB"));
    QApplication::setApplicationVersion(QStringLiteral(OV_VERSION));
    return 0;
}
