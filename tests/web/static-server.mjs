// A static file server for the build folder on 127.0.0.1, on a free port, with the MIME types
// the page needs (application/wasm lets the browser compile the module as it downloads).

import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize, resolve, sep} from 'node:path';

const types = {
    '.html' : 'text/html; charset=utf-8',
    '.js' : 'text/javascript; charset=utf-8',
    '.mjs' : 'text/javascript; charset=utf-8',
    '.wasm' : 'application/wasm',
    '.data' : 'application/octet-stream',
    '.css' : 'text/css; charset=utf-8',
    '.json' : 'application/json',
    '.png' : 'image/png',
    '.svg' : 'image/svg+xml',
    '.ico' : 'image/x-icon',
};

// Resolves to { port, close() } once the server listens.
export function serve(folder) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const file = normalize(join(root, path));
        let size = -1;
        try {
            if (file === root || file.startsWith(root + sep))
                size = statSync(file).isFile() ? statSync(file).size : -1;
        } catch {
            // missing: 404 below
        }
        if (size < 0) {
            response.writeHead(404, {'Content-Type' : 'text/plain'});
            response.end(`not found: ${path}\n`);
            return;
        }
        response.writeHead(200, {
            'Content-Type' : types[extname(file)] || 'application/octet-stream',
            'Content-Length' : size,
            'Cache-Control' : 'no-store',
        });
        createReadStream(file).pipe(response);
    });
    return new Promise((resolvePromise, reject) => {
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            resolvePromise({port : server.address().port, close : () => server.close()});
        });
    });
}
