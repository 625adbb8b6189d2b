// Every field of the records the host reads, for the layout table in
// docs/abi.md and the test that keeps the two in step.
#pragma once

#include <cstddef>

#include "frame/records.h"

// Builds two compile-time tables of how the compiler lays out the records in frame/records.h: one
// row per listed field, then one per record. Each row comes from a macro that takes the printed
// name and the measured number from the same token, so the two can't drift apart. abi_layout walks
// the field table first and the record table second, printing rows in the order written here. The
// numbers belong to the target being compiled: a pointer field such as GaugeHeader's elements
// measures 4 bytes on 32-bit Windows and 8 on 64-bit Linux. The expansion ends in a comma, so uses
// need only whitespace between them.
#define KV_FIELD(R, F) {#R, #F, offsetof(R, F), sizeof(R::F)},

// KV_FIELD fills this by position, so member order matters: swapping offset and size would still
// compile, as both are std::size_t, and every row would be wrong.
struct FieldLayout {
  // Points at a string literal made by the macro, so nothing owns or frees it; compare by text,
  // not by address.
  const char* record;
  const char* field;
  // Bytes from the start of the record. Where offset plus size falls short of the next field's
  // offset, the gap is padding: a 2-byte field at 4 followed by one at 8 leaves 2 bytes.
  std::size_t offset;
  // The whole member's size, so an array or nested record counts as one field. The type itself
  // isn't kept: swapping a 4-byte integer for a 4-byte float leaves the row unchanged.
  std::size_t size;
};

struct RecordLayout {
  const char* record;
  std::size_t size;
};

// A renamed or removed field stops the build here, but a newly added one doesn't: it needs its own
// KV_FIELD by hand.
inline constexpr FieldLayout abi_fields[] = {
    KV_FIELD(HostVariable, token) KV_FIELD(HostVariable, host_ref)
    KV_FIELD(HostVariable, host_type) KV_FIELD(HostVariable, current)
    KV_FIELD(HostVariable, previous)
    KV_FIELD(NonlinearityEntry, point) KV_FIELD(NonlinearityEntry, value)
    KV_FIELD(NonlinearityEntry, degrees)
    KV_FIELD(FailureRecord, key) KV_FIELD(FailureRecord, action) KV_FIELD(FailureRecord, reserved)
    KV_FIELD(Element, kind) KV_FIELD(Element, bitmap) KV_FIELD(Element, position)
    KV_FIELD(Element, previous_position) KV_FIELD(Element, offset) KV_FIELD(Element, owner)
    KV_FIELD(Element, previous) KV_FIELD(Element, children) KV_FIELD(Element, failures)
    KV_FIELD(Element, image_flags) KV_FIELD(Element, special_flags) KV_FIELD(Element, reserved)
    KV_FIELD(NeedleElement, var) KV_FIELD(NeedleElement, table)
    KV_FIELD(NeedleElement, table_count) KV_FIELD(NeedleElement, max_turn_deg)
    KV_FIELD(NeedleElement, callback)
    KV_FIELD(StringElement, vars) KV_FIELD(StringElement, text) KV_FIELD(StringElement, box_w)
    KV_FIELD(StringElement, box_h) KV_FIELD(StringElement, text_colour)
    KV_FIELD(StringElement, background_colour) KV_FIELD(StringElement, highlight_colour)
    KV_FIELD(StringElement, font_face) KV_FIELD(StringElement, font_weight)
    KV_FIELD(StringElement, charset) KV_FIELD(StringElement, format_flags)
    KV_FIELD(StringElement, char_count) KV_FIELD(StringElement, callback)
    KV_FIELD(SliderElement, x_var) KV_FIELD(SliderElement, x_scale)
    KV_FIELD(SliderElement, y_var) KV_FIELD(SliderElement, y_scale)
    KV_FIELD(SliderElement, x_callback) KV_FIELD(SliderElement, y_callback)
    KV_FIELD(IconElement, var) KV_FIELD(IconElement, switch_type)
    KV_FIELD(IconElement, frame_count) KV_FIELD(IconElement, callback)
    KV_FIELD(MovingImageElement, x_var) KV_FIELD(MovingImageElement, x_min)
    KV_FIELD(MovingImageElement, x_max) KV_FIELD(MovingImageElement, y_var)
    KV_FIELD(MovingImageElement, y_min) KV_FIELD(MovingImageElement, y_max)
    KV_FIELD(MovingImageElement, x_callback) KV_FIELD(MovingImageElement, y_callback)
    KV_FIELD(SpriteElement, x_var) KV_FIELD(SpriteElement, x_scale)
    KV_FIELD(SpriteElement, y_var) KV_FIELD(SpriteElement, y_scale)
    KV_FIELD(SpriteElement, rot_var) KV_FIELD(SpriteElement, rot_scale)
    KV_FIELD(SpriteElement, texture_scale_x) KV_FIELD(SpriteElement, texture_scale_y)
    KV_FIELD(SpriteElement, x_callback) KV_FIELD(SpriteElement, y_callback)
    KV_FIELD(SpriteElement, rot_callback)
    KV_FIELD(MouseRect, kind) KV_FIELD(MouseRect, x) KV_FIELD(MouseRect, y)
    KV_FIELD(MouseRect, w) KV_FIELD(MouseRect, h) KV_FIELD(MouseRect, cursor)
    KV_FIELD(MouseRect, help_id) KV_FIELD(MouseRect, mouse_flags)
    KV_FIELD(MouseRect, key_event) KV_FIELD(MouseRect, function) KV_FIELD(MouseRect, argument)
    KV_FIELD(TooltipArgs, var) KV_FIELD(TooltipArgs, scale)
    KV_FIELD(GaugeHeader, version) KV_FIELD(GaugeHeader, name) KV_FIELD(GaugeHeader, elements)
    KV_FIELD(GaugeHeader, query) KV_FIELD(GaugeHeader, install)
    KV_FIELD(GaugeHeader, initialize) KV_FIELD(GaugeHeader, update)
    KV_FIELD(GaugeHeader, generate) KV_FIELD(GaugeHeader, draw) KV_FIELD(GaugeHeader, kill)
    KV_FIELD(GaugeHeader, reserved) KV_FIELD(GaugeHeader, default_size_mm)
    KV_FIELD(GaugeHeader, host_context) KV_FIELD(GaugeHeader, host_state)
    KV_FIELD(GaugeHeader, mouse_rects) KV_FIELD(GaugeHeader, callback)
    KV_FIELD(GaugeHeader, user_data) KV_FIELD(GaugeHeader, host_link)
    KV_FIELD(GaugeHeader, host_flags)
    KV_FIELD(HostPanelTable, list_query) KV_FIELD(HostPanelTable, list_install)
    KV_FIELD(HostPanelTable, list_initialize) KV_FIELD(HostPanelTable, list_update)
    KV_FIELD(HostPanelTable, list_generate) KV_FIELD(HostPanelTable, list_plot)
    KV_FIELD(HostPanelTable, list_kill) KV_FIELD(HostPanelTable, send_key_event)
    KV_FIELD(HostPanelTable, register_variable) KV_FIELD(HostPanelTable, refresh_variable)
    KV_FIELD(ImportEntry, id) KV_FIELD(ImportEntry, address)
    KV_FIELD(ImportTableRecord, panels) KV_FIELD(ImportTableRecord, end)
    KV_FIELD(ModuleLinkage, module_id) KV_FIELD(ModuleLinkage, init)
    KV_FIELD(ModuleLinkage, deinit) KV_FIELD(ModuleLinkage, flags)
    KV_FIELD(ModuleLinkage, status) KV_FIELD(ModuleLinkage, version)
    KV_FIELD(ModuleLinkage, gauges)};

// sizeof includes tail padding, which the field rows can't show: a last field of 2 bytes at offset
// 12 in a 4-aligned record ends at 14, yet the size is 16.
#define KV_RECORD(R) {#R, sizeof(R)},
// StaticImageElement has a row here but none in abi_fields, so its total size is all that gets
// printed for it.
inline constexpr RecordLayout abi_records[] = {
    KV_RECORD(HostVariable) KV_RECORD(NonlinearityEntry) KV_RECORD(FailureRecord)
    KV_RECORD(Element) KV_RECORD(StaticImageElement) KV_RECORD(NeedleElement)
    KV_RECORD(StringElement) KV_RECORD(SliderElement) KV_RECORD(IconElement)
    KV_RECORD(MovingImageElement) KV_RECORD(SpriteElement) KV_RECORD(MouseRect)
    KV_RECORD(TooltipArgs) KV_RECORD(GaugeHeader) KV_RECORD(HostPanelTable)
    KV_RECORD(ImportEntry) KV_RECORD(ImportTableRecord) KV_RECORD(ModuleLinkage)};
