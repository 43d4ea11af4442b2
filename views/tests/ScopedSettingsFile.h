#pragma once
// A private settings file for one test, so that the unit setting it changes is its own; the unit
// starts metric.

#include "core/InitMgr.h"

#include <QTemporaryDir>

class ScopedSettingsFile {
public:
    ScopedSettingsFile() : m_sKept(gb_InitMgr->settings_file())
    {
        gb_InitMgr->SetSettingsFile(GwString::fromQString(m_dir.filePath("settings.ini")));
        gb_InitMgr->set_unit("METRIC");
    }
    ~ScopedSettingsFile() { gb_InitMgr->SetSettingsFile(m_sKept); }
    ScopedSettingsFile(const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;

    bool valid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    GwString m_sKept;
};
