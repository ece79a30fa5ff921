#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One oEmbed answer: what a provider says about an embeddable resource.
// url is the address the board embeds; a record without it is never
// reported.
struct sOEmbedContent
{
    QString provider_url;
    QString title;
    QString author_name;
    int height = 0;
    int width = 0;
    int thumbnail_width = 0;
    float version = 0;
    QString author_url;
    QString provider_name;
    QString thumbnail_url;
    // "photo", "video", "rich", "link".
    QString type;
    int thumbnail_height = 0;
    // The provider's embedding HTML.
    QString html;
    QString url;
};

Q_DECLARE_METATYPE(sOEmbedContent)
Q_DECLARE_METATYPE(QVector<sOEmbedContent>)
