/*
 * Writes an element child by child, holding one child at a time. addChild first flushes the
 * previous child through writeChild, which puts out the start tag before the first one; finish
 * flushes the last child and closes the element. No destructor does this, so finish has to be
 * called once, after the last child is filled.
 */
#include "pluginhost/XmlElementStream.h"

#include "sdk/XmlAttribute.h"
#include "sdk/XmlName.h"

#include <utility>

namespace IETool {

XmlElementStream::XmlElementStream(CPluginString &out, const char *name, unsigned depth, std::vector<kvt::platform::MappedBytes> *pieces)
    : m_out(out), m_pieces(pieces), m_element(name, nullptr), m_depth(depth) {}

CXmlNode *XmlElementStream::addChild(const char *name) {
    writeChild();
    m_child = CXmlNode(name, nullptr);
    m_hasChild = true;
    // Every call returns the same address, so a child must be filled before the next addChild
    // replaces it.
    return &m_child;
}

void XmlElementStream::writeChild() {
    if (!m_hasChild)
        return;
    // The start tag waits for a child because finish writes a childless element in its empty form.
    if (!m_opened) {
        openTag(m_out, m_element, m_depth);
        m_opened = true;
    }
    m_out.append(m_child.toString(int(m_depth) + 1));
    m_child = CXmlNode();
    m_hasChild = false;
    // Checked only after a whole child, so a piece can exceed kPieceBytes but never splits a
    // child.
    if (m_pieces && m_out.length() >= kPieceBytes) {
        m_pieces->emplace_back(m_out.c_str(), m_out.length());
        m_out.clear();
    }
}

void XmlElementStream::finish() {
    writeChild();
    if (m_opened)
        closeTag(m_out, m_element.getName(), m_depth);
    else
        m_out.append(m_element.toString(int(m_depth)));
}

void XmlElementStream::openTag(CPluginString &out, CXmlNode &element, unsigned depth) {
    // The element's name and attributes alone, written as an empty element ("<name .../>\n"),
    // give the start tag once its "/>" is turned into ">".
    CXmlNode shell(element.getName(), nullptr);
    for (unsigned i = 0; i < element.attributeCount(); ++i)
        shell.addAttribute(*element.attributeAt(i));
    const CPluginString empty = shell.toString(int(depth));
    // Dropping 3 characters removes "/>" and the newline.
    out.append(empty.c_str(), empty.length() - 3).append(">\n");
}

void XmlElementStream::closeTag(CPluginString &out, const char *name, unsigned depth) {
    out.append(' ', depth);
    out.append("</").append(name, xmlNameLength(name)).append(">\n");
}

}  // namespace IETool
