#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QShowEvent;

namespace Ui {
class AboutWindow;
}

// The About window: what the program is, credits, web links and the version check. It is made
// once, hidden, at start-up; closing it only hides it, and it stays until the program ends.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    Ui::AboutWindow& Controls() { return *ui_; }

protected:
    // Each time the program shows the window, it stands at the centre of the desktop with the
    // focus on the Visit button.
    void showEvent(QShowEvent* event) override;

private:
    void FillTexts();
    // The controls' handlers, connected in the constructor.
    void CheckVersion();
    void VisitMakerSite();

    std::unique_ptr<Ui::AboutWindow> ui_;
};

// The caption that a label holds. A label shows each lone carriage return of its caption as a
// line break, so for a multi-line caption the shown text differs from it.
QString LabelCaption(const QLabel* label);
