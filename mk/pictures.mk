# make-pictures --from: the image formats it reads and the colour quantizer.

PACKAGES_BUILD += libturbojpeg0-dev libgif-dev libimagequant-dev
