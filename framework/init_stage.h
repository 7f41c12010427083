#pragma once
// How far start-up (or a level file's load) got: the top-level error handler
// shows it in brackets before a fatal message. 0 means none.
extern int InitStage;
