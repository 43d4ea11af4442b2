#pragma once
// GwModule: a program module (shared library) opened by the program, such as the optional test
// tool. Only a file given by its path is opened: a relative name is taken from the program's
// folder, never looked for along the system's library path.

#include "kit/GwString.h"

#include <memory>

class QLibrary;

class GwModule {
public:
    using Function = void (*)();

    explicit GwModule(const GwString& file);
    ~GwModule();
    GwModule(const GwModule&) = delete;
    GwModule& operator=(const GwModule&) = delete;

    bool is_open() const;
    const GwString& error() const { return m_sError; }
    // The exported function of that name, null when there is none.
    Function function(const GwString& name) const;
    // With 1 the module is unloaded when this object goes; otherwise it stays for the run.
    void set_do_unload(int unload) { m_bUnload = unload != 0; }

private:
    std::unique_ptr<QLibrary> m_pLibrary;
    GwString m_sError;
    bool m_bUnload = false;
};
