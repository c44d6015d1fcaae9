#pragma once
// CTaskTexts: the stored texts of a task that most tasks leave empty (notes, hyperlink and its two
// addresses, the external path). They live in one block made when the first of them gets a text
// and freed when the last is emptied, so a task without any holds one pointer instead of five
// strings (an open plan holds one task object per task).
//
// A copy copies the texts. An empty text keeps whether it was null or not (a stored '' reads back
// as a non-null empty string and an edit's undo writes back what it read) in one bit per text,
// without a block.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CTaskTexts {
public:
    enum Field { Notes, Hyperlink, HyperlinkAddress, HyperlinkSubAddress, ExternalPath, FieldCount };

    CTaskTexts() = default;
    CTaskTexts(const CTaskTexts &other) { *this = other; }
    CTaskTexts(CTaskTexts &&other) noexcept = default;
    CTaskTexts &operator=(const CTaskTexts &other) {
        if (this != &other) {
            m_block = other.m_block ? std::make_unique<Block>(*other.m_block) : nullptr;
            m_emptyNotNull = other.m_emptyNotNull;
        }
        return *this;
    }
    CTaskTexts &operator=(CTaskTexts &&other) noexcept = default;

    const QString &get(Field field) const {
        if (m_block)
            return (*m_block)[field];
        return (m_emptyNotNull & bit(field)) ? emptyText() : nullText();
    }

    void set(Field field, const QString &text) {
        if (!m_block && text.isEmpty()) {
            m_emptyNotNull = text.isNull() ? (m_emptyNotNull & ~bit(field)) : (m_emptyNotNull | bit(field));
            return;
        }
        if (!m_block) {
            m_block = std::make_unique<Block>();
            for (int other = 0; other < FieldCount; ++other)
                (*m_block)[other] = get(Field(other));
        }
        (*m_block)[field] = text;
        if (text.isEmpty() && allEmpty()) {
            m_emptyNotNull = 0;
            for (int other = 0; other < FieldCount; ++other)
                if (!(*m_block)[other].isNull())
                    m_emptyNotNull |= bit(Field(other));
            m_block.reset();
        }
    }

    friend bool operator==(const CTaskTexts &a, const CTaskTexts &b) {
        for (int field = 0; field < FieldCount; ++field)
            if (a.get(Field(field)) != b.get(Field(field)))
                return false;
        return true;
    }

private:
    using Block = std::array<QString, FieldCount>;

    static std::uint8_t bit(Field field) { return std::uint8_t(1u << field); }
    static const QString &nullText() {
        static const QString null;
        return null;
    }
    static const QString &emptyText() {
        static const QString empty = QStringLiteral("");
        return empty;
    }
    bool allEmpty() const {
        for (const QString &text : *m_block)
            if (!text.isEmpty())
                return false;
        return true;
    }

    std::unique_ptr<Block> m_block;      // null while every text is empty
    std::uint8_t m_emptyNotNull = 0;     // without a block: the texts that are '' rather than null
};
