#include <QApplication>

#include "app/OvApplication.h"
#include "app/OvBrand.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The brand follows the name the program was started under.
    OvApplication::brandFlag = OvBrand::isKestranoExecutable(QString::fromLocal8Bit(argv[0]));
    QApplication::setOrganizationName(OvBrand::applicationName());
    QApplication::setApplicationName(OvBrand::applicationName());
    QApplication::setApplicationVersion(QStringLiteral(OV_VERSION));
    return 0;
}
