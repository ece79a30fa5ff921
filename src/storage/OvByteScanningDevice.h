#pragma once

#include <QByteArray>
#include <QIODevice>

// A device that hands on the bytes of another, read ahead into a window and
// scanned there, with what its scanner makes of them in their place: the
// readers of drawn pages and packages take the many polygons of their files
// out of them before the XML reader tokenizes them. Offsets are from the
// current position in the window, the first byte not yet handed on.
class OvByteScanningDevice : public QIODevice
{
public:
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    // Reads the source, open for reading, from where it stands.
    explicit OvByteScanningDevice(QIODevice *source, QObject *parent = nullptr);

    // Hands on the next piece of the window, or what stands for it, into the
    // output; called while the reader wants more and the source has some.
    virtual void scanNext() = 0;
    // Whether enough is handed on already, though less than the reader asked
    // for: what the scanner keeps for it waits in memory until it is read.
    virtual bool scannedFarEnough() const { return false; }

    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

    // Makes sure the window holds at least count bytes from the current
    // position; false when the source ends first.
    bool fill(qint64 count);
    // The byte at an offset from the current position, which fill made sure of.
    char at(qint64 offset) const { return mWindow.at(int(mPosition + offset)); }
    bool startsWith(const char *text);
    // The offset, from the current position, of the needle at or after from;
    // -1 when the source ends first.
    qint64 find(const char *needle, qint64 from);
    qint64 findByte(char byte, qint64 from);
    // Moves count bytes from the window to the output.
    void pass(qint64 count);
    // At a '<': a comment, character data or a processing instruction goes
    // on whole; a document type, which may declare entities and attributes of
    // its own, an XML declaration naming another encoding, under which the
    // bytes may read as other characters, and markup cut off stop the
    // scanning. True at a tag, which is left to the scanner.
    bool passPlainMarkup();
    // Everything from here on goes on as it came.
    virtual void stopScanning() = 0;
    // Whether the XML declaration, which ends at the offset, names UTF-8 or no
    // encoding: under another the bytes may read as other characters.
    bool declaresUtf8(qint64 end) const;
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    QIODevice *mSource;
    QByteArray mWindow;
    qint64 mPosition = 0;
    bool mSourceEnded = false;
    QByteArray mOutput;
    qint64 mOutputPosition = 0;
};
