#pragma once

#include "palettes/OvGraphicsItemAction.h"

// Opens a web page. Not done yet: opening it in web mode.
class OvGraphicsItemLinkToWebPageAction : public OvGraphicsItemAction
{
    Q_OBJECT

public:
    // An address without "http://" in front gets it; an empty one stays empty.
    explicit OvGraphicsItemLinkToWebPageAction(const QString &address, QObject *parent = nullptr);

    QString url() const { return mUrl; }
    // ["2", address].
    QStringList save() override;

private:
    QString mUrl;
};
