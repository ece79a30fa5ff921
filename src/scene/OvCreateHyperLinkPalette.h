#pragma once

#include "scene/OvTextSubPalette.h"

class OvLineEdit;

// Asks for the address and the text of a hyperlink.
class OvCreateHyperLinkPalette : public OvTextSubPalette
{
    Q_OBJECT

public:
    explicit OvCreateHyperLinkPalette(QWidget *parent = nullptr);

    QString url() const;
    void setUrl(const QString &url);
    QString text() const;
    void setText(const QString &text);

private:
    OvLineEdit *mUrl;
    OvLineEdit *mText;
};
