#pragma once
// The offline history: image folders on disk below an account's home, in one of two layouts that
// the cameras write themselves — dated folders "YYYY/MM/DD/HH" and device trees
// "DEVICE/SERIAL/IMG/[BIN|GRAY|LIVE]". A key names a day folder or an image folder ("2023/11/03",
// "CAM1/0815/IMG"); the entries under a key are its hours ("08") or its kinds ("GRAY").
// Keys keep the folders' own case, so that they name folders that exist.

#include <string>
#include <vector>

namespace offline {

// What a walk does with a sub-folder whose path lacks the account segment.
enum class ForeignFolder {
    kEndWalk,  // the Image View: the keys found so far stand
    kSkip,     // the Preview: the folder is passed over
    kEndWalkSortedNoCase,  // the Tunnel View: ends, and the keys are sorted and kept once without case
};

// The key of the part of a sub-folder's path behind the account segment; empty when it gives none.
std::string KeyOfRest(const std::string& rest);
// The part of a sub-folder's path behind "/account/", searched without case from the start of the
// home's last segment; false when the path holds no such segment there.
bool RestBehindAccount(const std::string& home, const std::string& account, const std::string& folder,
                       std::string& rest);
// The keys of the home's sub-folders three levels down, in listing order, each once.
std::vector<std::string> FindKeys(const std::string& home, const std::string& account, ForeignFolder rule);
// The hours and kinds below home/key, in listing order.
std::vector<std::string> FindEntries(const std::string& home, const std::string& key);
// The folder of one entry.
std::string EntryFolder(const std::string& home, const std::string& key, const std::string& entry);
// The image files of an entry's folder with its sub-folders, newest (last listed) first.
std::vector<std::string> FindImagesNewestFirst(const std::string& home, const std::string& key, const std::string& entry);
// The text of the box shown when the home gives no key.
std::string NoHistoryText(const std::string& home);

}  // namespace offline
