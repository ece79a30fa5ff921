#include "app/OvStyle.h"

OvStyle::OvStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}
