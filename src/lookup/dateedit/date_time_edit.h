#pragma once

#include <QLineEdit>

#include <optional>

// A masked edit for a date "dd/mm/yyyy" that may be left empty. Typing fills the mask; the
// date is read as a day count (days since 1899-12-30), or nothing when the edit is empty or
// does not hold a real date.
class TDateTimeEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDateTimeEdit(QWidget* parent = nullptr);

    std::optional<double> Date() const;
    void setDate(std::optional<double> days);
    bool IsEmpty() const;
};
