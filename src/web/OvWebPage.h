#pragma once

#include <QStringList>
#include <QWebPage>

class QNetworkRequest;

// The page of every web view the program makes itself: one user agent for
// every address, and the page's console messages in the debug log. A page
// that runs code of a widget package is confined: it reads local files only
// inside its package folder (and the few files named for it), and what one
// answer may bring it is bounded; the program's network layer enforces both
// for every request the page makes, whatever manager the page was given.
class OvWebPage : public QWebPage
{
    Q_OBJECT

public:
    // What one answer may bring a confined page: a document or text, which
    // the engine parses and lays out whole, far less than a picture or a
    // sound.
    static constexpr qint64 confinedDocumentLimit = 8 * 1024 * 1024;
    static constexpr qint64 confinedAnswerLimit = 64 * 1024 * 1024;

    explicit OvWebPage(QObject *parent = nullptr);
    ~OvWebPage() override;

    // Confines the page to the local files inside folder (none when empty)
    // and to the files listed. A page whose network access manager does not
    // hold it to them gets one of its own that does.
    void confineLocalFiles(const QString &folder, const QStringList &files = QStringList());
    bool isConfined() const { return mConfined; }
    // One more local file a confined page may load, outside its folder.
    void allowLocalFile(const QString &file);
    // Whether the page may load that address: any for a page not confined;
    // for a confined one every address but a local file outside its folder
    // and list (links and "../" resolved).
    bool mayLoad(const QUrl &url) const;
    // The page whose frame made the request; null for requests not made by
    // a page of the program.
    static OvWebPage *pageOfRequest(const QNetworkRequest &request);

protected:
    // Every load of a confined page goes through a confining manager, even
    // after the page was given another one.
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
    void javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID) override;
    QString userAgentForUrl(const QUrl &url) const override;

private:
    // Gives a confined page a confining manager of its own when its manager
    // is of another kind.
    void keepConfiningManager();

    QString mDefaultUserAgent;
    bool mConfined = false;
    QString mLocalFolder;
    QStringList mLocalFiles;
};
