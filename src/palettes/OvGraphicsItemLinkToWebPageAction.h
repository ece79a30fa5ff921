#pragma once

#include "palettes/OvGraphicsItemAction.h"

// Opens a web page in web mode.
class OvGraphicsItemLinkToWebPageAction : public OvGraphicsItemAction
{
    Q_OBJECT

public:
    // An address without a scheme gets "http://" in front; an empty one stays empty.
    explicit OvGraphicsItemLinkToWebPageAction(const QString &address, QObject *parent = nullptr);

    QString url() const { return mUrl; }
    // Opens http and https addresses only: a page file may name any.
    void play() override;
    // ["2", address].
    QStringList save() override;

private:
    QString mUrl;
};
