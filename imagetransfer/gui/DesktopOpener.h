#pragma once
// Hands a file to the desktop's program for its type ("xdg-open") and reports when that failed.
// Starting the opener proves nothing: it ends with an error status when no program takes the file,
// which may take it many seconds (it tries every program it knows), so its exit status is awaited
// on a timer, as long as it runs, while the window goes on.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class CDesktopOpener : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        OutOfMemory,  // the start itself ran out of memory
        NoOpener,  // the desktop has no opener, or the opener found no program for the type
        NoFile,  // the opener could not find the file
        Failed,  // any other refusal
    };
    using FailureHandler = std::function<void(Failure failure)>;

    static constexpr int kPollMs = 50;
    // An opener running longer than this is likely to run the program itself until it is closed:
    // it is then asked less often.
    static constexpr int kFastPollForMs = 2000;
    static constexpr int kSlowPollMs = 500;

    explicit CDesktopOpener(QObject* parent = nullptr);
    ~CDesktopOpener() override;

    // Starts the opener for the local file; onFailure runs later on this thread, once, if it fails.
    void Open(const QString& file, FailureHandler onFailure);
    // Openers not yet ended (tests).
    int Running() const { return static_cast<int>(m_running.size()); }
    // The clock in milliseconds (tests put a manual one in).
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // The opener's exit status as a failure; -1 for success (0) or an unknown status.
    static int FailureOfExitStatus(int status);

private:
    struct Started {
        int pid;
        qint64 startedAt;
        FailureHandler onFailure;
    };
    void Poll();
    qint64 Now() const;

    std::vector<Started> m_running;
    QTimer m_timer;
    std::function<qint64()> m_clock;
};
