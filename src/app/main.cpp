#include "app/OvApplication.h"
#include "app/OvBrand.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

int main(int argc, char *argv[])
{
    // The compiled-in resources are linked in as objects and register themselves.

    // The brand follows the name the program was started under.
    OvBrand::brandFlag = argc > 0 && OvBrand::isKestranoExecutable(QString::fromLocal8Bit(argv[0]));

    OvApplication app(OvBrand::applicationName(), argc, argv);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    const QStringList args = QCoreApplication::arguments();
    QDir().mkdir(OvSettings::userDataDirectory() + "/log");

    QString fileToImport;
    if (args.size() >= 2 && QFileInfo(args.at(1)).isFile())
        // The running instance has another working folder: it gets the absolute path.
        fileToImport = QFileInfo(args.at(1)).absoluteFilePath();

    if (app.sendMessage(OvApplication::olvanePing, 20000)) {
        if (!fileToImport.isNull())
            app.sendMessage(fileToImport, 1000000);
        return 0;
    }

    app.initialize();
    QObject::connect(&app, &OvApplication::messageReceived, &app, &OvApplication::handleOpenMessage);
    qCDebug(lcApp) << "file name argument" << fileToImport;
    const int exitCode = app.exec(fileToImport);
    app.cleanup();
    qCDebug(lcApp) << "application is quitting";
    return exitCode;
}
