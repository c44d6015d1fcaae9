/*
 * Hooks a byte-level state machine into a gSOAP context's receive path. createGuard saves the
 * context's three receive callbacks in a GuardState and puts onInit, onRecv and onFinal in their
 * place. For an answer, onInit resets the state, onRecv runs each byte through checkByte and then
 * trackDepth, and onFinal rejects an answer that ends inside a character. The state carries over
 * between chunks, so a character or tag split across two reads is judged as a whole. An error goes
 * into ctx->error and is returned without calling the earlier callback.
 */
#include "plugins/sharing/ShareInputGuard.h"

#include "stdsoap2.h"

#include <new>
#include <string>
#include <unordered_set>

namespace kvt::sharing {
namespace {

// One per context, held by the plug-in entry and freed by deleteState. The previous callbacks may
// be null.
struct GuardState {
    int (*previousInit)(struct soap *) = nullptr;
    int (*previousRecv)(struct soap *, const char *, size_t) = nullptr;
    int (*previousFinal)(struct soap *) = nullptr;
    // Continuation bytes still expected, and the allowed range of the next one (it narrows after
    // E0, ED, F0 and F4 to keep out overlong forms, surrogates and code points past U+10FFFF).
    int pending = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // How much of "<!D" (a document type declaration) the last bytes matched.
    int markup = 0;
    // Element nesting as the bytes show it: the runtime skips unknown elements without counting
    // their levels, so the depth bound is kept here for the whole answer.
    enum class Tag { Text, Open, Start, Quoted, Unquoted, Slash };
    Tag tag = Tag::Text;
    char quote = 0;
    unsigned int depth = 0;
    // The "id" attributes seen so far: an id given twice fails here (SOAP_DUPLICATE_ID), before
    // the runtime enters it again.
    std::string name;
    // The last name ended by a blank, kept so that the equals sign in id = "x" still finds its
    // name.
    std::string lastName;
    std::string pendingName;
    bool inId = false;
    bool afterEq = false;
    std::string idValue;
    std::unordered_set<std::string> ids;
};

GuardState *stateOf(struct soap *ctx)
{
    return static_cast<GuardState *>(soap_lookup_plugin(ctx, ShareInputGuardId));
}

// Follows tags byte by byte. For an element a holding an empty element b, depth goes 1, 2, back to
// 1 where b closes itself, and 0 at a's end tag.
int trackDepth(GuardState &s, unsigned char c, unsigned int maxLevel)
{
    using Tag = GuardState::Tag;
    switch (s.tag) {
    case Tag::Text:
        if (c == '<')
            s.tag = Tag::Open;
        break;
    case Tag::Open:
        if (c == '/') {
            // A stray end tag must not wrap the unsigned depth round to a huge value.
            if (s.depth > 0)
                --s.depth;
            s.tag = Tag::Text;
        } else if (c == '!' || c == '?') {
            s.tag = Tag::Text;
        } else {
            // With maxLevel 64 the 64th nested element passes and the 65th fails.
            if (++s.depth > maxLevel)
                return SOAP_LEVEL;
            s.tag = Tag::Start;
            s.name.clear();
            s.lastName.clear();
            s.pendingName.clear();
            s.afterEq = false;
        }
        break;
    case Tag::Start:
    case Tag::Slash:
        if (s.afterEq) {
            // An attribute's value: quoted, or up to the next blank or '>' as the runtime reads it.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                break;
            s.afterEq = false;
            s.inId = s.pendingName == "id";
            s.pendingName.clear();
            s.idValue.clear();
            if (c == '"' || c == '\'') {
                s.quote = static_cast<char>(c);
                s.tag = Tag::Quoted;
                break;
            }
            s.tag = Tag::Unquoted;
            // This byte already belongs to the value, so it is handled again in the new state; a
            // '>' here ends an empty value at once.
            return trackDepth(s, c, maxLevel);
        }
        if (c == '=') {
            s.pendingName = s.name.empty() ? s.lastName : s.name;
            s.name.clear();
            s.lastName.clear();
            s.afterEq = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!s.name.empty())
                s.lastName = s.name;
            s.name.clear();
        } else if (c == '>') {
            if (s.tag == Tag::Slash && s.depth > 0)
                --s.depth;
            s.tag = Tag::Text;
        } else {
            s.tag = c == '/' ? Tag::Slash : Tag::Start;
            // Later characters append to the dash, so a long name ending in id cannot compare
            // equal to id.
            if (s.name.size() < 8)
                s.name += static_cast<char>(c);
            else
                s.name = "-";  // longer than any name looked for
        }
        break;
    case Tag::Unquoted:
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>') {
            if (s.inId && !s.ids.insert(s.idValue).second)
                return SOAP_DUPLICATE_ID;
            s.inId = false;
            s.tag = c == '>' ? Tag::Text : Tag::Start;
        } else if (s.inId) {
            s.idValue += static_cast<char>(c);
        }
        break;
    case Tag::Quoted:
        if (c == static_cast<unsigned char>(s.quote)) {
            s.tag = Tag::Start;
            if (s.inId && !s.ids.insert(s.idValue).second)
                return SOAP_DUPLICATE_ID;
            s.inId = false;
        } else if (s.inId) {
            s.idValue += static_cast<char>(c);
        }
        break;
    }
    return SOAP_OK;
}

// Lead bytes C0, C1 and F5 to FF, and a continuation byte with no lead, are refused. E0 80 fails
// at its second byte, which must be at least A0.
int checkByte(GuardState &s, unsigned char c)
{
    if (s.pending > 0) {
        if (c < s.low || c > s.high)
            return SOAP_UTF_ERROR;
        --s.pending;
        s.low = 0x80;
        s.high = 0xBF;
    } else if (c >= 0x80) {
        if (c >= 0xC2 && c <= 0xDF) {
            s.pending = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            s.pending = 2;
            if (c == 0xE0)
                s.low = 0xA0;
            if (c == 0xED)
                s.high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            s.pending = 3;
            if (c == 0xF0)
                s.low = 0x90;
            if (c == 0xF4)
                s.high = 0x8F;
        } else {
            return SOAP_UTF_ERROR;
        }
    }
    // Comments and CDATA sections pass, because their third character is neither D nor E.
    if (c == '<')
        s.markup = 1;
    else if (s.markup == 1 && c == '!')
        s.markup = 2;
    else if (s.markup == 2 && (c == 'D' || c == 'E'))
        return SOAP_SYNTAX_ERROR;
    else
        s.markup = 0;
    return SOAP_OK;
}

int onInit(struct soap *ctx)
{
    GuardState *s = stateOf(ctx);
    s->pending = 0;
    s->low = 0x80;
    s->high = 0xBF;
    s->markup = 0;
    s->tag = GuardState::Tag::Text;
    s->depth = 0;
    s->name.clear();
    s->lastName.clear();
    s->pendingName.clear();
    s->inId = false;
    s->afterEq = false;
    // Ids are unique within one answer, so the next answer may reuse them.
    s->ids.clear();
    return s->previousInit ? s->previousInit(ctx) : SOAP_OK;
}

int onRecv(struct soap *ctx, const char *bytes, size_t length)
{
    GuardState *s = stateOf(ctx);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // trackDepth sees only bytes that passed; those of a multi-byte character are 0x80 or
        // above and cannot be taken for markup.
        if (const int error = checkByte(*s, c))
            return ctx->error = error;
        if (const int error = trackDepth(*s, c, ctx->maxlevel))
            return ctx->error = error;
    }
    return s->previousRecv ? s->previousRecv(ctx, bytes, length) : SOAP_OK;
}

int onFinal(struct soap *ctx)
{
    GuardState *s = stateOf(ctx);
    if (s->pending > 0)
        return ctx->error = SOAP_UTF_ERROR;
    return s->previousFinal ? s->previousFinal(ctx) : SOAP_OK;
}

void deleteState(struct soap *, struct soap_plugin *plugin)
{
    delete static_cast<GuardState *>(plugin->data);
}

int createGuard(struct soap *ctx, struct soap_plugin *plugin, void *)
{
    auto *state = new (std::nothrow) GuardState;
    if (!state)
        return SOAP_EOM;
    // Saved before the replacement below; afterwards the guard would find its own callbacks here
    // and call itself.
    state->previousInit = ctx->fprepareinitrecv;
    state->previousRecv = ctx->fpreparerecv;
    state->previousFinal = ctx->fpreparefinalrecv;
    plugin->id = ShareInputGuardId;
    plugin->data = state;
    plugin->fcopy = nullptr;  // a copied context registers its own guard
    plugin->fdelete = deleteState;
    ctx->fprepareinitrecv = onInit;
    ctx->fpreparerecv = onRecv;
    ctx->fpreparefinalrecv = onFinal;
    return SOAP_OK;
}

}  // namespace

int registerShareInputGuard(struct soap *ctx)
{
    // A second registration would record the guard's own callbacks as the previous ones, so a
    // context that has the guard is left as it is.
    if (soap_lookup_plugin(ctx, ShareInputGuardId))
        return SOAP_OK;
    return soap_register_plugin_arg(ctx, createGuard, nullptr);
}

}  // namespace kvt::sharing
