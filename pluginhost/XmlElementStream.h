#pragma once
// IETool::XmlElementStream: one element whose children are written into a text as they come,
// never held together. Each child is built as a CXmlNode, written when the next one is asked for
// (or at finish) and then freed, so a section of tens of thousands of elements costs its text
// and one element. The markup is byte for byte what CXmlNode::toString writes for the same
// element built whole, provided the children come in the order toString keeps (by name; a run of
// children of one name keeps the order they were added in).
//
// The start and end tags of an enclosing element are written with openTag and closeTag.
//
// Given a list of pieces, the stream moves the text written so far to the end of the list, in
// pages of its own apart from the heap, each time it passes kPieceBytes: a long text then grows
// piece by piece instead of by copies of itself (each copy leaving the block it outgrew behind in
// the heap), and its pieces give their memory back once joined. The text is the pieces followed
// by out.

#include "platform/MappedBytes.h"
#include "sdk/PluginString.h"
#include "sdk/XmlNode.h"

#include <vector>

namespace IETool {

class XmlElementStream {
public:
    // The element name at depth (its indent) inside out; nothing is written before a child or
    // finish.
    XmlElementStream(CPluginString &out, const char *name, unsigned depth, std::vector<kvt::platform::MappedBytes> *pieces = nullptr);
    XmlElementStream(const XmlElementStream &) = delete;
    XmlElementStream &operator=(const XmlElementStream &) = delete;

    // A new empty child to fill; the child handed out before is written out first and freed.
    CXmlNode *addChild(const char *name);
    // Writes the last child and the end tag, or the empty element when no child came.
    void finish();

    // The start tag of element with its attributes, as toString writes it for an element with
    // children.
    static void openTag(CPluginString &out, CXmlNode &element, unsigned depth);
    // The end tag of an element of that name.
    static void closeTag(CPluginString &out, const char *name, unsigned depth);

    static constexpr unsigned kPieceBytes = 1u << 20;

private:
    void writeChild();

    CPluginString &m_out;
    std::vector<kvt::platform::MappedBytes> *m_pieces;  // where the text moves as it grows; null: it stays in m_out
    CXmlNode m_element;  // the element's name alone
    unsigned m_depth;
    CXmlNode m_child;    // the child being filled; unnamed when there is none
    bool m_hasChild = false;
    bool m_opened = false;  // the start tag is written
};

}  // namespace IETool
