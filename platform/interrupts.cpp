/*
 * Defines the one flag record that the inline mask routines share.
 */
#include "platform/interrupts.h"

constinit InterruptFlag interruptFlag;
