#pragma once
// Finding how a device on a serial line must be spoken to when its settings are unknown.
//
// CAutoBaudDetect tries line settings one after the other until the device answers the operating
// mode request "11", learns the device's framing bytes from the reply, stores settings and framing
// in the static repository and connects the device interface on them. CAutoNetworkDetect polls the
// addresses of a serial bus and takes the device it finds off the bus protocol. Both run inside the
// detection dialog, which shows their progress and can stop them between two tries.
//
// Every try restores the request time-out it found; the dialog's stop only raises a flag that the
// running detection reads after its current try.

#include "kit/GwString.h"

#include <vector>

class CDevConnection;
class CDevRepoIf;
class CRS232Connection;
class EwRepository;
class GwCore;

namespace autodetect {

// Results of Detect.
inline constexpr int kFound = 1;
inline constexpr int kFoundOnBus = 2;
inline constexpr int kNotFound = 0;
inline constexpr int kOpenFailed = -1;
inline constexpr int kStopped = -3;
inline constexpr int kRemoveFailed = -4;   // a bus device answered but could not be taken off the bus
inline constexpr int kInitFailed = -6;

// The 54 settings of the list try, in order.
std::vector<GwString> ParameterList();
// The bus settings and the 32 addresses of the bus run.
std::vector<GwString> BusSettings();
std::vector<GwString> BusAddresses();
// The request time-out of one try: the time 11 characters take plus 200 ms.
unsigned TryTimeoutMs(const GwString& parameters);

} // namespace autodetect

class CAutoDetect {
public:
    CAutoDetect(CDevRepoIf* device, CDevConnection* connection);
    virtual ~CAutoDetect() = default;
    CAutoDetect(const CAutoDetect&) = delete;
    CAutoDetect& operator=(const CAutoDetect&) = delete;

    virtual int Detect() { return 1; }

    void InitControls(GwCore* label, GwCore* progressBar);
    void Stop() { m_bStop = true; }
    bool Stopped() const { return m_bStop; }
    GwString GetSucPars() const { return m_sSucPars; }
    // "9600,N,8,1" into COMPARBAUDRATE, COMPARPARITY, COMPARDATABITS, COMPARSTOPBITS (device form).
    static void Store2Repo(const GwString& parameters);
    // Takes the device at the bus address off the bus protocol; true when it answers afterwards.
    bool RemoveNetwork(const GwString& address);
    int PublishParameterRepository(EwRepository* repository);

protected:
    struct TryFlags {
        bool dc1 = false;          // send DC1 before the first request
        bool ackUnframed = false;  // acknowledge the reply with a bare ACK
        bool ackFramed = false;    // ... or with a framed one
    };
    // One try of a setting; the reply that answered, empty when none did or the port did not open.
    GwString TryToConnect(const GwString& parameters) { return TryToConnect(parameters, TryFlags{}); }
    GwString TryToConnect(const GwString& parameters, TryFlags flags);
    bool TryNetworkConnect(const GwString& parameters, const GwString& address);
    // The first of the two terminal default settings that answers, empty when neither does.
    GwString TryTheTwoTerminalSettings();
    // The framing bytes of the device's reply into the connection.
    void LearnFraming(const GwString& reply);
    void WriteDriverFramesToRepo();
    void ShowDfTmpOnMsg();
    void ShowLabel(const GwString& text);
    // Clears the flags and the result of the last run; the progress bar starts at 0 of `steps`.
    void BeginRun(int steps);
    void InitProgressBar(int steps);
    void AdvanceProgressBar();
    void FillUpProgressBar();
    // Connects the device interface on the found settings, twice at most.
    bool InitializeDevice();
    CRS232Connection* Serial() const;

    GwCore* m_pLabel = nullptr;
    GwCore* m_pProgress = nullptr;
    bool m_bStop = false;
    bool m_bOpenFailed = false;
    GwString m_sSucPars;
    EwRepository* m_pRepository = nullptr;
    CDevConnection* m_pConnection;
    CDevRepoIf* m_pDevice;
};

class CAutoBaudDetect : public CAutoDetect {
public:
    CAutoBaudDetect(CDevRepoIf* device, CDevConnection* connection);
    int Detect() override;

    // "1 300 ... 9 57600", "D" format and "S" stop bits of a host setting text; unused, kept for
    // the families whose settings come as such a text.
    static GwString GetHostParameter(const GwString& hostSetting);
    static GwString MapHSD(int format);

protected:
    int TryStandardSettings(const GwString& parameters);
    int TryRepositorySettings();
    int TryDifferentParameterSettings();

private:
    int Found(const GwString& parameters, const GwString& reply);
    // After a find in the device's own protocol: the terminal-defaults follow-up.
    void FollowTerminalDefaults();
    void RestoreFramingFromRepo();
};

class CAutoNetworkDetect : public CAutoDetect {
public:
    CAutoNetworkDetect(CDevRepoIf* device, CRS232Connection* connection);
    int Detect() override;
};
