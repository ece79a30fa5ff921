#pragma once

#include <QProxyStyle>

// The application style. Not done yet: its own drawing of item texts; until
// then it draws like the toolkit's Fusion style.
class OvStyle : public QProxyStyle
{
    Q_OBJECT

public:
    OvStyle();
};
