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
    Band(BandKind kind, double height) : m_kind(kind), m_height(height) {}

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const {
        if (m_beforePrint)
            m_beforePrint();
    }

    template <typename T, typename... Args> T& add(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *element;
        m_elements.push_back(std::move(element));
        return added;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
    Element* find(const QString& name) const;

private:
    BandKind m_kind;
    double m_height;
    bool m_visible = true;
    std::function<void()> m_beforePrint;
    std::vector<std::unique_ptr<Element>> m_elements;
};

// Rows with the same value of `breakField` in a row belong to one group; a header prints when a group
// starts and a footer when it ends. Groups nest in the order they are added to the report.
class Group {
public:
    Group(QString name, QString breakField)
        : m_name(std::move(name)), m_breakField(std::move(breakField)), m_header(BandKind::GroupHeader, 0),
          m_footer(BandKind::GroupFooter, 0) {}
    const QString& name() const { return m_name; }
    const QString& breakField() const { return m_breakField; }
    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& footer() const { return m_footer; }

private:
    QString m_name;
    QString m_breakField;
    Band m_header;
    Band m_footer;
};

} // namespace bands
