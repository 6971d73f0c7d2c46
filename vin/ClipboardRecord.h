#pragma once

#include <functional>
#include <string>
#include <string_view>

// The sixteen-line record of a decode: each line is a caption immediately followed by its field's
// text and CR LF, in the order of fields::kRecordLines. Texts go in as stored, with their own line
// breaks (the truck captions and fields hold single LF characters).
namespace gmvin::ClipboardRecord {

// `textOf` answers the text of the control named by its argument (a caption label, a result
// field or "EditVIN").
std::string build(const std::function<std::string(std::string_view name)>& textOf);

}  // namespace gmvin::ClipboardRecord
