/*
 * Reads the document in one pass, tracking whether the reader is inside the named interface, and
 * maps each method name found there to its arguments in document order; the map's sorted keys let
 * two results be compared with ==.
 */
#pragma once
// Methods of one interface in an introspection document, each with its argument signature
// written as "in:i out:ay ...", for comparing two documents.

#include <QMap>
#include <QString>
#include <QXmlStreamReader>

namespace fanlink::test {

inline QMap<QString, QString> methodsOf(const QByteArray& xml, const QString& interfaceName)
{
    QMap<QString, QString> methods;
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    QString method;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("interface"))
            inInterface = reader.attributes().value(QLatin1String("name")) == interfaceName;
        else if (reader.isEndElement() && reader.name() == QLatin1String("interface"))
            inInterface = false;
        else if (inInterface && reader.isStartElement() && reader.name() == QLatin1String("method")) {
            method = reader.attributes().value(QLatin1String("name")).toString();
            // Creates the entry, so a method with no arguments still appears, with an empty
            // signature.
            methods[method];
        } else if (inInterface && reader.isStartElement() && reader.name() == QLatin1String("arg")) {
            const auto attributes = reader.attributes();
            // Each argument appends "direction:type " with a trailing space, so an in argument of
            // type i and an out argument of type ay give "in:i out:ay ".
            methods[method] += attributes.value(QLatin1String("direction")).toString() + QLatin1Char(':')
                + attributes.value(QLatin1String("type")).toString() + QLatin1Char(' ');
        }
    }
    return methods;
}

}  // namespace fanlink::test
