/*
 * Finds the languages whose texts are in the resource file by searching its raw bytes for a text
 * attribute carrying the language code. The neutral code needs no search. OfferInstalledLanguages
 * checks each item's code, then enables, tips and ticks every item from that result.
 */
#include "app/InstalledLanguages.h"

#include "kit/GwCore.h"
#include "kit/GwQt.h"

#include <QFile>

#include <algorithm>

namespace app {

namespace {

constexpr const char* kNeutralLanguage = "000";
constexpr const char* kTextAttributes[] = {"text.", "title.", "tip."};
constexpr const char* kOnlyNeutralTip = "Only the English texts are installed.";
constexpr const char* kMissingTip = "The texts of this language are not installed.";

}  // namespace

bool LanguageTextsInstalled(const GwString& resourceFile, const GwString& code)
{
    if (code == kNeutralLanguage)
        return true;
    QFile file(GwToQString(resourceFile));
    // An unreadable file counts as having no texts of the language.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    return std::any_of(std::begin(kTextAttributes), std::end(kTextAttributes), [&](const char* attribute) {
        // For code "049" the searched pieces are text.049=", title.049=" and tip.049="; one match
        // is enough.
        return text.contains(QByteArray(attribute) + code.c_str() + "=\"");
    });
}

GwString OfferInstalledLanguages(const std::vector<GwCore*>& items, const GwString& resourceFile,
                                 const GwString& stored)
{
    std::vector<bool> installed;
    for (const GwCore* item : items)
        installed.push_back(LanguageTextsInstalled(resourceFile, item->id()));
    // Fewer than two installed items, such as only "000", leaves nothing to choose, so every item
    // is disabled with the neutral tip.
    const bool onlyNeutral = std::count(installed.begin(), installed.end(), true) < 2;
    GwString shown = kNeutralLanguage;
    for (size_t i = 0; i < items.size(); ++i)
        if (installed[i] && items[i]->id() == stored)
            shown = stored;
    for (size_t i = 0; i < items.size(); ++i) {
        GwCore* item = items[i];
        const bool offered = installed[i] && !onlyNeutral;
        item->set_enabled(offered);
        item->set_tip(offered ? GwString() : GwString(onlyNeutral ? kOnlyNeutralTip : kMissingTip));
        item->set_value(item->id() == shown ? 1 : 0);
    }
    return shown;
}

}  // namespace app
