#pragma once

// Documents of one empty page written straight into a repository folder,
// for the benchmarks of the start-up scan.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace OvBenchRepository {

// The folder as a document titled title in the group type (such as
// "MyDocuments/Lessons"), created and updated at date (ISO text).
inline void writeDocument(const QString &folder, const QString &title, const QString &type, const QString &date)
{
    QDir().mkpath(folder);
    QFile metadata(folder + QStringLiteral("/metadata.rdf"));
    metadata.open(QIODevice::WriteOnly);
    metadata.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:ov=\"http://olvane.ferrolis.org/document\">\n"
                       "<Description about=\"x\">\n<dc:title>%1</dc:title><dc:type>%2</dc:type>"
                       "<dc:date>%3</dc:date><ov:updated-at>%3</ov:updated-at><ov:version>4.7.0</ov:version>"
                       "<ov:size>1024x768</ov:size>\n</Description>\n</RDF>\n")
                       .arg(title, type, date)
                       .toUtf8());
    metadata.close();
    QFile page(folder + QStringLiteral("/page000.svg"));
    page.open(QIODevice::WriteOnly);
    page.write("<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
}

} // namespace OvBenchRepository
