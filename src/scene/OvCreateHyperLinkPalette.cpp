/*
 * Builds a form with two text fields and a button, the link above its text. The strings pass in
 * and out exactly as the fields hold them, so a caller has to expect empty text and an address
 * that was not checked here.
 */
#include "scene/OvCreateHyperLinkPalette.h"

#include "palettes/OvLineEdit.h"

#include <QLabel>
#include <QPushButton>

OvCreateHyperLinkPalette::OvCreateHyperLinkPalette(QWidget *parent)
    : OvTextSubPalette(parent)
{
    auto *urlLabel = new QLabel(tr("Link :"), this);
    auto *textLabel = new QLabel(tr("Text :"), this);
    mUrl = new OvLineEdit(this);
    mText = new OvLineEdit(this);
    auto *validate = new QPushButton(tr("Validate"), this);
    addRow(urlLabel, mUrl);
    addRow(textLabel, mText);
    finishLayout(validate);
}

QString OvCreateHyperLinkPalette::url() const
{
    return mUrl->text();
}

void OvCreateHyperLinkPalette::setUrl(const QString &url)
{
    mUrl->setText(url);
}

QString OvCreateHyperLinkPalette::text() const
{
    return mText->text();
}

void OvCreateHyperLinkPalette::setText(const QString &text)
{
    mText->setText(text);
}
