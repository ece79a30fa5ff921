#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkReply;

// What every answer of the network is held to, whoever reads it. The network
// thread reads at most readAhead bytes ahead of the reader: unbounded, a
// reader busy for a moment lets gigabytes gather in that thread, more than
// any check of the reader's can stop. An answer ends once it has brought
// more than its limit. And an answer ends with a time-out when, after the
// grace time, it has come slower on average than the pace's minimum rate:
// the toolkit's own time-out counts silence only, so a server sending a byte
// now and then would keep its reader waiting for ever. Time the reader
// leaves the answer waiting in a full buffer does not count against the
// server. Lives as a child of its reply.
class OvReplyLimits : public QObject
{
    Q_OBJECT

public:
    // Bytes the network thread reads ahead of the reader.
    static constexpr qint64 readAhead = 1024 * 1024;

    struct Pace
    {
        // Time an answer may take before its rate counts: a server may think
        // that long before it answers, and then answer at any rate.
        int graceMilliseconds = 30000;
        // Bytes a second (sent and received together) an answer must average
        // from then on.
        qint64 minimumBytesPerSecond = 1024;
    };

    // Puts the reply under the limits. documentLimit bounds documents, text
    // and scripts (and answers of no type), otherLimit the rest; the pace is
    // the default one unless given.
    static void watch(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit);
    static void watch(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit, const Pace &pace);
    // Why the reply failed, as the user may be told: the reason the network
    // layer ended it for (too slow, too large); for a reply cancelled
    // otherwise, which only the toolkit's time-out after a silence does to
    // a reply its reader did not stop, that time-out; else the reply's own
    // error text.
    static QString failureText(const QNetworkReply *reply);
    // The reason alone; empty when the network layer did not end the reply.
    static QString stopReason(const QNetworkReply *reply);

private:
    OvReplyLimits(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit, const Pace &pace);

    void received(qint64 bytes);
    void sent(qint64 bytes);
    void checkPace();
    void stop(const QString &reason);

    QNetworkReply *mReply;
    qint64 mDocumentLimit;
    qint64 mOtherLimit;
    Pace mPace;
    qint64 mReceived = 0;
    qint64 mSent = 0;
    QElapsedTimer mClock;
    qint64 mLastCheck = 0;
    // Time the answer waited for its reader, not for the server.
    qint64 mReaderTime = 0;
    QTimer mPaceCheck;
    QString mReason;
};
