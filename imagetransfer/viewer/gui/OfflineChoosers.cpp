/*
 * Clears the hour chooser, fills it with the offline history entries found for the given home and
 * day, selects the last one, and reports whether the day had any.
 */
#include "imagetransfer/viewer/gui/OfflineChoosers.h"

#include "imagetransfer/viewer/OfflineHistory.h"

#include <QComboBox>

bool FillOfflineHours(QComboBox& hours, const std::string& home, const std::string& day)
{
    hours.clear();
    for (const std::string& entry : offline::FindEntries(home, day))
        hours.addItem(QString::fromStdString(entry));
    if (hours.count() == 0)
        return false;
    hours.setCurrentIndex(hours.count() - 1);
    return true;
}
