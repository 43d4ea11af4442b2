// PictureDrop: the image-transfer program with its window.

#include "imagetransfer/app/FTPServerApp.h"
#include "platform/ElfVersion.h"

#include <QApplication>

#include <string>
#include <vector>

#ifndef PICTUREDROP_VERSION
#define PICTUREDROP_VERSION "5.2"
#endif

DXP_VERSION_BLOCK("FileVersion=V " PICTUREDROP_VERSION "\0ProductName=PictureDrop\0CompanyName=Norv AG\0"
                  "FileDescription=PictureDrop image transfer\0ProductVersion=V " PICTUREDROP_VERSION "\0");

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The window's tray keeps the program alive while it is hidden; it ends only by its own closing.
    QApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CFTPServerApp app;
    return app.Run(arguments);
}
