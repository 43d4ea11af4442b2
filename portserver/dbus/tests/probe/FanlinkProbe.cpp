// A client process for the integration tests: one command per line on stdin, one answer line
// on stdout, "<result in hex> <value>". It speaks to the server only through CFanlinkClient.
//   create | release | openstr <type> <port> <params> | close | purge | owner | isopen
//   read <timeout> <count> | write <hex bytes> | quit

#include "portserver/client/CFanlinkClient.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString answer(const fanlink::CFanlinkStatus& status, const QString& value = {})
{
    QString line = QString::number(status.result, 16);
    const QString shown = status.failed() ? status.text : value;
    if (!shown.isEmpty())
        line += QLatin1Char(' ') + shown;
    return line;
}

QString perform(fanlink::CFanlinkClient& client, const QStringList& words)
{
    const QString command = words.value(0);
    if (command == QLatin1String("create"))
        return answer(client.create(), client.objectPath());
    if (command == QLatin1String("release")) {
        client.release();
        return answer({});
    }
    if (command == QLatin1String("openstr"))
        return answer(client.openStr(words.value(1).toInt(), words.value(2), words.value(3)));
    if (command == QLatin1String("close"))
        return answer(client.close());
    if (command == QLatin1String("purge"))
        return answer(client.purge());
    if (command == QLatin1String("owner") || command == QLatin1String("isopen")) {
        bool value = false;
        const auto status = command == QLatin1String("owner") ? client.isPortOwner(value) : client.isOpen(value);
        return answer(status, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (command == QLatin1String("read")) {
        QByteArray received;
        const auto status = client.readStr(words.value(1).toInt(), words.value(2).toInt(), received);
        return answer(status, QString::fromLatin1(received.toHex()));
    }
    if (command == QLatin1String("write"))
        return answer(client.writeStr(QByteArray::fromHex(words.value(1).toLatin1())));
    return QStringLiteral("unknown");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fanlink::CFanlinkClient client;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("quit"))
            break;
        std::cout << perform(client, words).toStdString() << std::endl;
    }
    return 0;
}
