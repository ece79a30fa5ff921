#pragma once

#include "../support/OvFixtureServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QWebView>

// The pages the browser tests load from the fixture server's static folder.
namespace BrowserPages {

inline bool writePage(const QTemporaryDir &folder, const QString &name, const QByteArray &content)
{
    QFile file(QDir(folder.path()).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A page titled title whose body is body.
inline QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<html><head><title>%1</title></head><body style='margin:0'>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

// Writes the pages every browser test uses: "a.html" to "c.html" titled A
// to C, "links.html" with a link to a.html and one to b.html in a new
// window, "closing.html" that asks to close its window once loaded.
inline bool writePages(const QTemporaryDir &folder)
{
    const QString link = QStringLiteral("<a id='%1' href='%2' %3 style='display:block; width:200px; height:40px'>%1</a>");
    return writePage(folder, "a.html", page("A", "page a")) && writePage(folder, "b.html", page("B", "page b"))
           && writePage(folder, "c.html", page("C", "page c"))
           && writePage(folder, "links.html",
                        page("Links", link.arg("plain", "a.html", QString()) + link.arg("blank", "b.html", "target='_blank'")))
           && writePage(folder, "closing.html",
                        page("Closing", "<script>window.onload = function() { setTimeout(function() { window.close(); }, 50); };</script>"));
}

// Waits for the view's next finished load.
inline bool waitForLoad(QWebView *view, int timeout = 10000)
{
    QSignalSpy loaded(view, &QWebView::loadFinished);
    return loaded.wait(timeout);
}

// The fixture server serving these pages (and whatever else a test writes
// into its folder) below /static/.
class PageServer
{
public:
    PageServer()
        : mServer(options(mFolder))
    {
    }

    // Writes the pages and starts the server.
    bool start() { return writePages(mFolder) && mServer.start(); }
    QString errorString() const { return mServer.errorString(); }
    const QTemporaryDir &folder() const { return mFolder; }
    OvFixtureServer &server() { return mServer; }
    QUrl page(const QString &name) const { return mServer.url("/static/" + name); }

private:
    static OvFixtureServer::Options options(const QTemporaryDir &folder)
    {
        OvFixtureServer::Options options;
        options.staticDir = folder.path();
        return options;
    }

    QTemporaryDir mFolder;
    OvFixtureServer mServer;
};

} // namespace BrowserPages
