#include "res/resource.h"
#include "tests/res/CompiledResources.h"
#include "tests/res/DialogTemplate.h"

#include <cstdint>
#include <initializer_list>

namespace {

struct Field {
    const char* name;
    std::int64_t actual;
    std::int64_t expected;
};

void ExpectFields(std::initializer_list<Field> fields)
{
    for (const Field& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name << std::hex << " is 0x" << f.actual << ", not 0x" << f.expected;
}

using DialogResource = CompiledResources;

TEST_P(DialogResource, OverlayIsACaptionlessSizablePopupInGulimNinePoint)
{
    const Resource& resource = Find(kDialogType, IDD_OVERLAY);
    ASSERT_EQ(resource.data.size(), 88u);
    const DialogTemplate dialog = ReadDialogTemplate(resource.data);

    ExpectFields({
        {"help identifier", dialog.helpId, 0},
        {"extended style (WS_EX_APPWINDOW alone)", dialog.exStyle, 0x00040000},
        {"style (WS_POPUP, WS_VISIBLE, WS_SYSMENU, WS_THICKFRAME, DS_SETFONT)", dialog.style, 0x900C0040},
        {"controls", static_cast<std::int64_t>(dialog.items.size()), 1},
        {"x", dialog.x, 0},
        {"y", dialog.y, 0},
        {"width", dialog.cx, 320},
        {"height", dialog.cy, 201},
        {"point size", dialog.pointSize, 9},
        {"weight", dialog.weight, 400},
        {"italic", dialog.italic, 0},
        {"character set", dialog.charset, 0},
    });
    EXPECT_EQ(dialog.menu, ResourceId(u"")) << "no menu";
    EXPECT_EQ(dialog.windowClass, ResourceId(u"")) << "the standard dialog class";
    EXPECT_EQ(dialog.title, u"");
    EXPECT_EQ(dialog.typeface, u"굴림");
}

TEST_P(DialogResource, LabelIsANotifyingStaticControlAtTheLowerLeft)
{
    const DialogTemplate dialog = ReadDialogTemplate(Find(kDialogType, IDD_OVERLAY).data);
    ASSERT_EQ(dialog.items.size(), 1u);
    const DialogItem& label = dialog.items[0];

    ExpectFields({
        {"help identifier", label.helpId, 0},
        {"extended style", label.exStyle, 0},
        {"style (WS_CHILD, WS_VISIBLE, WS_GROUP, SS_NOTIFY, SS_LEFT)", label.style, 0x50020100},
        {"x", label.x, 4},
        {"y", label.y, 190},
        {"width", label.cx, 132},
        {"height", label.cy, 8},
        {"identifier", label.id, IDC_LABEL},
        {"creation data bytes", static_cast<std::int64_t>(label.creationData.size()), 0},
    });
    EXPECT_EQ(label.windowClass, ResourceId(0x0082)) << "the static class by its atom, not by name";
    EXPECT_EQ(label.title, ResourceId(u"Static"));
}

TEST_P(DialogResource, LayoutRecordDeclaresNoDynamicLayout)
{
    const Resource& layout = Find(u"AFX_DIALOG_LAYOUT", IDD_OVERLAY);
    EXPECT_EQ(layout.data, (std::vector<std::uint8_t>{0x00, 0x00})) << "layout version 0, no entries";
}

INSTANTIATE_FOR_BOTH_ARCHITECTURES(DialogResource);

}  // namespace
