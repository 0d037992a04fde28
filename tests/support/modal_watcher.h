#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal windows a call opens, as a person would: each one is handed to `answer`,
// which must close it. Counts how many opened.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> answer) : m_answer(std::move(answer)) {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_last.data()) {
                m_last = modal;
                ++m_count;
                m_answer(modal);
            }
        });
        m_poll.start();
    }
    int count() const { return m_count; }

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_poll;
    QPointer<QWidget> m_last; // forgets a closed window, so a new one at its address still counts
    int m_count = 0;
};
