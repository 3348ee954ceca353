# The show as a video file. `make bench-video` times the recorder's whole
# recording against the ffmpeg tool encoding the same frames.

.PHONY: bench-video

bench-video: test-build
	bench/video/run.sh $(BUILD_DIR)
