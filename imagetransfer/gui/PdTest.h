#pragma once
// A small driver for PictureDrop's window tests: find widgets by name, answer the next modal
// dialog or message box when it opens, and grab a window into a PNG.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>

namespace pdtest {

template <typename T = QWidget>
T* Find(const QObject* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// Calls answer with the next modal widget as soon as one is shown (once); returns at once.
void AnswerNextModal(std::function<void(QWidget* modal)> answer);
// Closes the next message box with the button whose text contains the given text ("OK", "&Yes").
void PressInNextMessageBox(const QString& buttonText, QString* seenText = nullptr);
// Grabs the widget into a PNG file; false when it cannot be written.
bool GrabPng(QWidget* widget, const QString& path);
// Runs the event loop until done() holds or the bound passes; the result is done().
bool ProcessUntil(const std::function<bool()>& done, int boundMs = 10000);

}  // namespace pdtest
