#pragma once

#include <QNetworkAccessManager>

// The network access manager every confined page sends through: a request
// of a confined page for a local file outside what it may load is refused,
// and what an answer may bring such a page is bounded. A page confined to
// its package that has no manager of this kind gets one of its own, so that
// no manager lets its requests through unchecked.
class OvConfiningNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // Bytes the network thread reads ahead of a reader whose answers are
    // bounded: with more, a program too busy to take the data for a while
    // receives all that came meanwhile in one piece, and the reader (the
    // web engine among them) has it before the bound is checked.
    static constexpr qint64 limitedReadAhead = 1024 * 1024;

    // Keeps what the network thread gathers of the reply, while the thread
    // that reads it is busy, to limitedReadAhead. For readers that take
    // every piece as it comes: unbounded, a busy moment lets gigabytes
    // gather, more than one read can take (beyond 2 GB it gives nothing),
    // and an endless answer would pass for a short or empty success.
    static void boundReadAhead(QNetworkReply *reply);

    explicit OvConfiningNetworkAccessManager(QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    // Aborts the reply once it has brought more than its limit: documentLimit
    // for documents, text and scripts (and answers of no type), otherLimit
    // for the rest.
    static void limitAnswer(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit);
};
