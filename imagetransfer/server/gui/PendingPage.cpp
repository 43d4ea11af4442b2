#include "imagetransfer/server/gui/PageInterfaces.h"

#include <QVBoxLayout>

CPendingPage::CPendingPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(title);
    auto* layout = new QVBoxLayout(this);
    m_pNote = new QLabel(QStringLiteral("%1\n\nThis page is not available in this version.").arg(title), this);
    m_pNote->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pNote);
}

void CPendingPage::Record(std::string call)
{
    if (m_calls.size() < m_nMaxCalls)
        m_calls.push_back(std::move(call));
}

void CPendingPage::OnCommand(int command)
{
    Record("Command " + std::to_string(command));
}

void CPendingPage::ApplyChanges()
{
    // Clearing the flag makes HasUnappliedChanges false, so the window does not ask again after an
    // apply.
    m_bUnapplied = false;
    Record("Apply");
}

void CPendingPage::OnMessage(int message, const std::vector<std::string>& texts)
{
    std::string call = "Message " + std::to_string(message);
    for (const auto& t : texts)
        call += " " + t;
    Record(std::move(call));
}

void CPendingPage::OnServerEvent(const CServerEvent& e)
{
    ++m_nEvents;
    std::string call = "Event " + std::to_string(e.code) + " " + e.userName;
    // Only a received-file record adds the file name, and only a counter record adds its kind and
    // value.
    if (e.code == kEventFileReceived)
        call += " " + e.fileName;
    else if (e.code == kEventCounter)
        call += std::to_string(e.kind) + "=" + std::to_string(e.value);
    Record(std::move(call));
}

void CPendingPage::OnImageFile(const CImageFile& file)
{
    ++m_nEvents;
    Record("Image " + file.GetFullPath() + " " + file.m_sUser);
}

void CPendingPage::OnLeave()
{
    Record("Leave");
}

void CPendingPage::OnShow()
{
    Record("Show");
}
