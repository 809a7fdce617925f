/*
 * Holds the global About window pointer, null until set, and titles the window.
 */
#include "about/form_about.h"

TFormAbout* FormAbout = nullptr;

TFormAbout::TFormAbout(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("About"));
}

TFormAbout::~TFormAbout() = default;
