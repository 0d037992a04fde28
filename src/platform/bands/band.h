#pragma once

#include "platform/bands/elements.h"

#include <functional>
#include <memory>
#include <vector>

namespace bands {

enum class BandKind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// A horizontal strip of a report, printed as a whole: its height in millimetres grows when a word-wrapped
// text needs more room. A hidden band takes no space. The before-print handler runs each time the band is
// about to print, before its visibility is looked at, so it may switch the band or its elements.
class Band {
public:
    Band(BandKind kind, double height) : kind_(kind), height_(height) {}

    BandKind kind() const { return kind_; }
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }
    void runBeforePrint() const {
        if (beforePrint_)
            beforePrint_();
    }

    template <typename T, typename... Args> T& add(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *element;
        elements_.push_back(std::move(element));
        return added;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* find(const QString& name) const;

private:
    BandKind kind_;
    double height_;
    bool visible_ = true;
    std::function<void()> beforePrint_;
    std::vector<std::unique_ptr<Element>> elements_;
};

// Rows with the same value of `breakField` in a row belong to one group; a header prints when a group
// starts and a footer when it ends. Groups nest in the order they are added to the report.
class Group {
public:
    Group(QString name, QString breakField)
        : name_(std::move(name)), breakField_(std::move(breakField)), header_(BandKind::GroupHeader, 0),
          footer_(BandKind::GroupFooter, 0) {}
    const QString& name() const { return name_; }
    const QString& breakField() const { return breakField_; }
    Band& header() { return header_; }
    Band& footer() { return footer_; }
    const Band& header() const { return header_; }
    const Band& footer() const { return footer_; }

private:
    QString name_;
    QString breakField_;
    Band header_;
    Band footer_;
};

} // namespace bands
