// Floating messages: popups that rise and fade, and the fixed announcement
// texts drawn large at the left edge. A full pool drops the new message.
#pragma once

#include "platform/platform.h"

int AddMessageAtPlayer(const Text& text);
int AddMessageAbovePlayer(const Text& text);
int AddMessageAt(const Text& text, int x, int y);
// scale: the callers pass scaleX.
int UpdateMessages(float scale);
