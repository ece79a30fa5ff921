#pragma once

#include "app/OvReplyLimits.h"

#include <QNetworkAccessManager>

class OvWebPage;

// The network access manager every confined page sends through: a request
// of a confined page for a local file outside what it may load is refused,
// and what an answer may bring such a page is bounded. A page confined to
// its package that has no manager of this kind gets one of its own, so that
// no manager lets its requests through unchecked.
class OvConfiningNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit OvConfiningNetworkAccessManager(QObject *parent = nullptr);

    // The rate every answer of this manager must keep (OvReplyLimits).
    void setAnswerPace(const OvReplyLimits::Pace &pace) { mAnswerPace = pace; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;
    // Puts an answer under its limits (OvReplyLimits): those of a confined
    // page for a confined page's answers, none else here.
    virtual void watchAnswer(QNetworkReply *reply, const OvWebPage *page);

    OvReplyLimits::Pace mAnswerPace;
};
