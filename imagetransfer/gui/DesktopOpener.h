#pragma once
// Hands a file to the desktop's program for its type ("xdg-open") and reports, within a bound,
// when that failed. Starting the opener proves nothing: it ends with an error status when no
// program takes the file, so its exit status is awaited on a timer while the window goes on.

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
    // An opener still running after this long has handed the file on (or runs the program itself):
    // its end no longer reports anything.
    static constexpr int kReportBoundMs = 10000;

    explicit CDesktopOpener(QObject* parent = nullptr);
    ~CDesktopOpener() override;

    // Starts the opener for the local file; onFailure runs later on this thread, once, if it fails.
    void Open(const QString& file, FailureHandler onFailure);
    // Openers not yet ended (tests).
    int Running() const { return static_cast<int>(m_running.size()); }

    // The opener's exit status as a failure; -1 for success (0) or an unknown status.
    static int FailureOfExitStatus(int status);

private:
    struct Started {
        int pid;
        qint64 deadline;
        FailureHandler onFailure;
    };
    void Poll();

    std::vector<Started> m_running;
    QTimer m_timer;
};
