#pragma once
// Conversion between the kit's byte texts and Qt's texts and bytes. GwString carries Latin-1 (the
// devices' guillemets and the "\xDF" of printed footers), so both directions use Latin-1, never UTF-8.

#include "kit/GwString.h"

#include <QByteArray>
#include <QString>

inline QString GwToQString(const GwString& text)
{
    return text.toQString();
}

// Characters outside Latin-1 become "?".
inline GwString GwFromQString(const QString& text)
{
    return GwString::fromQString(text);
}

inline GwString GwFromBytes(const QByteArray& bytes)
{
    return GwString(bytes.constData(), static_cast<int>(bytes.size()));
}

inline QByteArray GwToBytes(const GwString& text)
{
    return QByteArray(text.c_str(), text.length());
}
