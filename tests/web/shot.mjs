// A screenshot's pixels (pngjs RGBA), with the tests of the desktop's autoplay screenshot test:
// rows are counted by their share of the height from the top.

export class Shot {
    constructor(png) { this.png = png; }

    area() { return this.png.width * this.png.height; }

    row(share) { return Math.floor(share * this.png.height); }

    pixel(x, y) {
        const at = (y * this.png.width + x) * 4;
        return this.png.data.subarray(at, at + 3);
    }

    countRow(y, test) {
        let found = 0;
        for (let x = 0; x < this.png.width; ++x)
            found += test(this.pixel(x, y)) ? 1 : 0;
        return found;
    }

    /// Pixels passing `test` in the rows from share `top` to share `bottom`, leaving out rows that
    /// are vivid almost all across (the pipe) when `skipPipe`.
    count(top, bottom, test, skipPipe = false) {
        let found = 0;
        for (let y = this.row(top); y < this.row(bottom); ++y) {
            if (skipPipe && this.countRow(y, Shot.vivid) * 4 >= this.png.width * 3)
                continue;
            found += this.countRow(y, test);
        }
        return found;
    }

    /// Nothing drawn: one colour covers all but 1% of the pixels.
    blank() {
        const counts = new Map();
        for (let at = 0; at < this.png.data.length; at += 4) {
            const key = this.png.data.readUInt32BE(at) >>> 8;
            counts.set(key, (counts.get(key) || 0) + 1);
        }
        return Math.max(...counts.values()) * 100 >= this.area() * 99;
    }

    static spread(p) { return Math.max(p[0], p[1], p[2]) - Math.min(p[0], p[1], p[2]); }

    /// A ball, the painted picture or the pipe: strongest and weakest channels far apart. Not the
    /// pale backdrop, the white board, the grey silhouette nor the blade.
    static vivid(p) { return Shot.spread(p) > 110; }

    /// The unpainted silhouette: a light neutral grey, darker than the white board.
    static silhouetteGrey(p) { return Shot.spread(p) < 16 && p[0] > 150 && p[0] < 235; }

    /// The blade's grips: a dark neutral grey.
    static darkGrey(p) { return Shot.spread(p) < 40 && Math.max(p[0], p[1], p[2]) < 100; }
}
