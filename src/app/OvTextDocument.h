#pragma once

#include <QTextDocument>

#include <functional>

// A text document whose HTML finds its pictures and style sheets only among
// the files of one document folder. The toolkit's own lookup reads any path
// the HTML names (absolute, "file:" or relative to the working folder)
// before the caller could check it; here a name goes through
// documentFilePath and names a regular file of limited size, or nothing is
// loaded (a picture then shows as missing). Inline "data:" resources carry
// their own bytes and are decoded as usual; a "data:" picture that decodes
// to no picture shows as missing too.
class OvTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    // folder gives the document folder at the time of each lookup (the page
    // of a text item may change); an empty folder loads nothing.
    explicit OvTextDocument(std::function<QString()> folder, QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    static QImage missingPicture();

    std::function<QString()> mFolder;
};
