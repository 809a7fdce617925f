#pragma once

#include <QWidget>

// The About window: what the program is, credits, web links and the version check.
class TFormAbout : public QWidget {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
    ~TFormAbout() override;
};

// The single About window, set by the start-up before the window is constructed.
extern TFormAbout* FormAbout;
