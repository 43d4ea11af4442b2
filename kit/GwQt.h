#pragma once
// Conversion between the kit's byte texts and colours and Qt's texts, bytes and colours. GwString
// carries Latin-1 (the devices' guillemets and the "\xDF" of printed footers), so both directions use
// Latin-1, never UTF-8.

#include "kit/GwConstants.h"
#include "kit/GwString.h"

#include <QByteArray>
#include <QColor>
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

// A kit colour is 0xRRGGBB.
inline QColor GwToQColor(GwPixel colour)
{
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}
